# The Audio Unit view kit: the nib-built view, its view base and controls, the image cache and
# the bundle's fonts (part of the user-interface stand-in).
list(APPEND QV_PLATFORM_SOURCES
    ui/kit/kit_view.cpp
    ui/kit/kit_controls.cpp
    ui/kit/kit_value_controls.cpp
    ui/kit/image_cache.cpp
    ui/kit/bundle_fonts.cpp
    ui/kit/au_carbon_view_nib.cpp
)
