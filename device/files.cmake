# XML preset files, the bulk dump (backup and restore) and the firmware update.
list(APPEND QV_DEVICE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/XMLPresetHelper.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XDeviceLibVantaFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XDeviceLibVantaFirmware.cpp
)
