# Strings, data and the like; for now the Mac Roman conversion of the bytes the units carry.
list(APPEND QV_PLATFORM_SOURCES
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
