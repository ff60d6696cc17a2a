# Parameter tables, parameter objects and value-to-text converters.
list(APPEND QV_DEVICE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ValueToStringConvHelper.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XParamInfoBase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XParamInfoVanta.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XParamVanta.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tables/au_parameter_table.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tables/control_maps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tables/converter_lookups.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tables/qel_param_table.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tables/reverb_tables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tables/type_maps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tables/value_strings.cpp
)
