# The MIDI port, the protocol layer and its message catalogue.
list(APPEND QV_DEVICE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/XMidiPortVanta.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XDeviceMsgBase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XDeviceMsgBaseReceivers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XDeviceMsgBaseSenders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XDeviceMsgVanta.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XDeviceMsgVantaFiles.cpp
)
