# The device library.
list(APPEND QV_DEVICE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/XDeviceLibBase.cpp
)
