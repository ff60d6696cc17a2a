# The device library.
list(APPEND QV_DEVICE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/XDeviceLibBase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XDeviceLibVanta.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XDeviceLibVantaParams.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XDeviceLibVantaPresets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XDeviceLibVantaTempo.cpp
)
