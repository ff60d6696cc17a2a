# Strings: UTF-8 inside the program, Mac Roman in the bytes the units and files carry.
list(APPEND QV_PLATFORM_SOURCES
    cf/utf8.cpp
    cf/mac_roman.cpp
)
# Values, property-list files, file references and bundles (the Audio Unit stand-in's side).
list(APPEND QV_PLATFORM_SOURCES
    cf/value.cpp
    cf/property_list.cpp
    cf/file_ref.cpp
    cf/bundle.cpp
)
find_package(pugixml REQUIRED)
list(APPEND QV_PLATFORM_LIBS pugixml::pugixml)
