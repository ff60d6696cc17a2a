# The Audio Unit view kit: the nib-built view, its view base and controls, the image cache and
# the bundle's fonts (a floor above the Audio Unit stand-in, on the user-interface toolkit).
list(APPEND QV_PLATFORM_SOURCES
    kit/kit_view.cpp
    kit/kit_controls.cpp
    kit/kit_value_controls.cpp
    kit/image_cache.cpp
    kit/bundle_fonts.cpp
    kit/au_carbon_view_nib.cpp
)
