# The include directions, checked at configure time for every target: each source of a target,
# and each header beside one, may include only what its folder stands on. A file that breaks the
# order fails configuration with the file, its line and the rule. Every checked file is a
# configure dependency, so a new include is checked at the next build. Both forms are read:
# "path" and <path>, the latter when its first folder is one of the tree's.
#
# Two chains, top to bottom (a folder includes only folders below it in its chain; the two at one
# level do not include each other):
#   the programs:  tools, bench -> host, vst -> sim (host only) -> sysex, platform
#   the editors:   tarno -> editor -> device -> sysex, platform
# QV-Edit, the VST wrappers and the tools stand on the far side of the plug-in boundary: they load
# the editors' bundles and include nothing of tarno/, editor/ or device/ (the one exception is the
# Tarno unit's list texts, which ATarno shows). boundary/ (what crosses the plug-in boundary) lies
# under all of them: everyone may include it and it includes nothing outside itself. sim/ (the
# simulated units) stands on platform and sysex only, and takes the protocol's message identifiers
# by name; of the products only host includes it. bench measures the products through the tests'
# fixtures and the stand-in hosts, so it may include tests/ and tools/ too. tests/ may include
# anything.
#
# Inside device/, tarno/ (which derives from device/), editor/ and platform/ each subfolder is a
# floor, and a floor includes only itself and the floors it stands on (QV_FLOORS_<folder> below).
# A header whose opening comment says it is "internal to <folder>" is included only inside that
# folder.

# What each top folder may include besides itself and boundary/.
set(QV_INCLUDES_platform "")
set(QV_INCLUDES_sysex "")
set(QV_INCLUDES_boundary "")
set(QV_INCLUDES_sim platform sysex device)
set(QV_INCLUDES_device sysex platform)
set(QV_INCLUDES_editor device sysex platform)
set(QV_INCLUDES_tarno editor device sysex platform)
set(QV_INCLUDES_host sysex platform sim)
set(QV_INCLUDES_vst sysex platform tarno)
set(QV_INCLUDES_tools host vst sysex platform sim)
set(QV_INCLUDES_bench tools tests host vst tarno editor device sysex platform sim)
set(QV_INCLUDE_CHAIN_FOLDERS platform sysex boundary sim device editor tarno host vst tools bench)
set(QV_INCLUDE_CHAIN
    "tools, bench -> host, vst -> sysex, platform; tarno -> editor -> device -> sysex, platform")

# Where a folder takes a single header of another: QV_ONLY_<folder>_<other>.
# The simulated units: the message identifiers they answer to.
set(QV_ONLY_sim_device "device/protocol/XDeviceMsgIDs.h")
# ATarno: the Tarno unit's list texts, which its editor shows (the rest of tarno/ is the plug-in's).
set(QV_ONLY_vst_tarno "tarno/tables/tarno_value_strings.h")

# The floors: each row is "floor: the floors it stands on". A floor is a subfolder (a deeper one
# may be a floor of its own: a file lies in the longest that holds it); "." is the files directly
# in the folder. A floor marked "self" includes
# nothing outside itself (tarno/tables: nothing but the device tables).
#
# device/: base, tables -> protocol -> params -> files -> library. The floors below the library
# reach it through interfaces it implements.
set(QV_FLOORS_device
    "base: self"
    "tables: self"
    "protocol: base tables"
    "params: base tables protocol"
    "files: base tables protocol params"
    "library: base tables protocol params files")
# tarno/: the same floors over device/'s (a tarno/ floor takes the device/ floors it stands on,
# and its own namesake), and editor/, the only one that stands on editor/.
set(QV_FLOORS_tarno ${QV_FLOORS_device} "editor: base tables protocol params files library")
# editor/: builds (per-build settings) at the bottom; the Audio Unit, the controls and the sheets
# on it; the view on the controls and sheets. The Audio Unit and its view meet only through the
# Audio Unit's properties, so neither includes the other.
set(QV_FLOORS_editor
    "builds:"
    "au: builds"
    "controls: builds"
    "sheets: builds"
    "view: builds controls sheets")
# platform/: its own small headers (four_char_code.h) and the diagnostic function and the Core
# Foundation stand-in at the bottom; the main loop on them; MIDI and the user interface on the main
# loop; the Audio Unit stand-in (its view base is a user-interface view) and the application layer
# on the user interface; the Audio Unit view kit on the Audio Unit stand-in; the VST kit (which
# hosts an Audio Unit's view, and stops the MIDI system before a host's exit handlers run) on the
# Audio Unit stand-in and on MIDI, never on the view kit or the application layer.
set(QV_FLOORS_platform
    ".:"
    "trace: ."
    "cf: ."
    "runloop: . trace"
    "midi: . trace cf runloop"
    "ui: . trace cf runloop"
    "au: . trace cf runloop ui"
    "app: . trace cf runloop ui"
    "kit: . trace cf runloop ui au"
    "vst: . trace cf runloop midi ui au")

# _qv_floor_row(top floor out_below out_self): what `floor` of `top` stands on, and whether it is
# self-contained; out_self is -1 when `floor` is no floor of `top`.
function(_qv_floor_row top floor out_below out_self)
    set(below "")
    set(self -1)
    foreach(row IN LISTS QV_FLOORS_${top})
        string(REGEX MATCH "^([^:]+):[ ]*(.*)$" ignored "${row}")
        if(CMAKE_MATCH_1 STREQUAL floor)
            string(REPLACE " " ";" below "${CMAKE_MATCH_2}")
            set(self 0)
            if(below STREQUAL "self")
                set(below "")
                set(self 1)
            endif()
        endif()
    endforeach()
    set(${out_below} "${below}" PARENT_SCOPE)
    set(${out_self} ${self} PARENT_SCOPE)
endfunction()

# _qv_floor_of(path out): the floor `path` (relative to the source tree) lies in, of the floors of
# its top folder; empty when it lies in none.
function(_qv_floor_of path out)
    string(REGEX MATCH "^([^/]+)/(.*)$" ignored "${path}")
    set(top "${CMAKE_MATCH_1}")
    set(rest "${CMAKE_MATCH_2}")
    set(found "")
    foreach(row IN LISTS QV_FLOORS_${top})
        string(REGEX MATCH "^([^:]+):" ignored "${row}")
        set(floor "${CMAKE_MATCH_1}")
        if(floor STREQUAL ".")
            if(NOT rest MATCHES "/" AND found STREQUAL "")
                set(found ".")
            endif()
        else()
            string(LENGTH "${floor}" floor_length)
            string(LENGTH "${found}" found_length)
            if(rest MATCHES "^${floor}/" AND floor_length GREATER found_length)
                set(found "${floor}")
            endif()
        endif()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

# _qv_list_text(list out): `list` for a message: "a, b", or "nothing".
function(_qv_list_text list out)
    string(REPLACE ";" ", " text "${list}")
    if(text STREQUAL "")
        set(text "nothing")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# _qv_floors_text(top out): the floors of `top`, for a message.
function(_qv_floors_text top out)
    set(floors "")
    foreach(row IN LISTS QV_FLOORS_${top})
        string(REGEX MATCH "^([^:]+):" ignored "${row}")
        list(APPEND floors "${CMAKE_MATCH_1}")
    endforeach()
    _qv_list_text("${floors}" text)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# _qv_floor_rule(top floor included out): the broken floor rule when a file in `floor` of `top`
# includes `included`, a path in `top` or (from tarno/) in device/; else empty.
function(_qv_floor_rule top floor included out)
    set(rule "")
    _qv_floor_of("${included}" to)
    string(REGEX MATCH "^[^/]+" to_top "${included}")
    _qv_floor_row(${top} "${floor}" below self)
    if(to STREQUAL "")
        _qv_floors_text(${to_top} floors)
        set(rule "${included} lies in no floor of ${to_top}/ (${floors})")
    elseif(NOT to STREQUAL floor AND NOT to IN_LIST below)
        if(to STREQUAL ".")
            set(to_dir "the files directly in ${to_top}/")
        else()
            set(to_dir "${to_top}/${to}/")
        endif()
        list(TRANSFORM below REPLACE "^\\.$" "the files directly in ${top}/")
        _qv_list_text("${below}" text)
        set(from "${top}/${floor}")
        if(floor STREQUAL ".")
            set(from "a file directly in ${top}/")
        endif()
        set(rule "${from} may not include ${to_dir} (it stands on: ${text})")
    endif()
    set(${out} "${rule}" PARENT_SCOPE)
endfunction()

# _qv_include_rule(file included out): the rule `file` (relative to the source tree) breaks by
# including `included`, else empty.
function(_qv_include_rule file included out)
    set(rule "")
    string(REGEX MATCH "^[^/]+" top "${file}")
    string(FIND "${included}" "/" slash)
    if(slash EQUAL -1)
        set(to_top "")
    else()
        string(SUBSTRING "${included}" 0 ${slash} to_top)
    endif()
    set(floor "")
    set(self 0)
    if(DEFINED QV_FLOORS_${top})
        _qv_floor_of("${file}" floor)
        _qv_floor_row(${top} "${floor}" below self)
    endif()

    if(top STREQUAL "tests" OR to_top STREQUAL "")
        # Tests include anything; a plain name is a file beside the includer.
    elseif(NOT top IN_LIST QV_INCLUDE_CHAIN_FOLDERS)
        set(rule "the folder ${top}/ has no place in the include chain")
    elseif(DEFINED QV_FLOORS_${top} AND floor STREQUAL "")
        _qv_floors_text(${top} floors)
        set(rule "${file} lies in no floor of ${top}/ (${floors})")
    elseif(self EQUAL 1)
        # A self-contained floor: device/base and device/tables include nothing outside
        # themselves; tarno/tables only the tables.
        set(own "^${top}/${floor}/")
        if(top STREQUAL "tarno")
            set(own "^(tarno|device)/${floor}/")
        endif()
        if(NOT included MATCHES "${own}")
            set(rule "${top}/${floor} includes nothing outside the ${floor}")
        endif()
    elseif(to_top STREQUAL top)
        if(DEFINED QV_FLOORS_${top})
            _qv_floor_rule(${top} "${floor}" "${included}" rule)
        endif()
    elseif(to_top STREQUAL "boundary")
        # What crosses the plug-in boundary is for everyone.
    elseif(NOT to_top IN_LIST QV_INCLUDES_${top})
        _qv_list_text("${QV_INCLUDES_${top}}" allowed)
        set(rule "${top}/ includes only itself, boundary/ and: ${allowed}")
        string(APPEND rule " (the chain runs ${QV_INCLUDE_CHAIN})")
    elseif(DEFINED QV_ONLY_${top}_${to_top})
        if(NOT included STREQUAL QV_ONLY_${top}_${to_top})
            set(rule "${top}/ takes nothing of ${to_top}/ but ${QV_ONLY_${top}_${to_top}}")
        endif()
    elseif(top STREQUAL "tarno" AND to_top STREQUAL "editor")
        if(NOT floor STREQUAL "editor")
            set(rule "only tarno/editor stands on editor/; tarno/${floor} stands below it")
        endif()
    elseif(top STREQUAL "tarno" AND to_top STREQUAL "device")
        _qv_floor_rule(tarno "${floor}" "${included}" rule)
    endif()
    set(${out} "${rule}" PARENT_SCOPE)
endfunction()

# _qv_internal_rule(file included out): the rule broken when `file` includes `included` (both
# relative to the source tree), a header whose opening comment marks it "internal to <folder>",
# from outside that folder; else empty. Tests may include it.
function(_qv_internal_rule file included out)
    set(rule "")
    if(NOT file MATCHES "^tests/" AND EXISTS ${PROJECT_SOURCE_DIR}/${included})
        # The opening comment: its first lines, joined.
        file(STRINGS ${PROJECT_SOURCE_DIR}/${included} head LIMIT_COUNT 6)
        string(REGEX REPLACE ";?[ \t]*//[ \t]*" " " head "${head}")
        if(head MATCHES "\\(internal to ([A-Za-z0-9_/]+)\\)")
            set(owner "${CMAKE_MATCH_1}")
            if(NOT file MATCHES "^${owner}/")
                set(rule "${included} is internal to ${owner}/; outside it take its public headers")
            endif()
        endif()
    endif()
    set(${out} "${rule}" PARENT_SCOPE)
endfunction()

# _qv_resolve_include(file form written out_path out_rule): the file of the tree (relative to the
# source tree) that `file` includes by writing `written` in the form `form` (" or <), as the
# compiler finds it: a "..." path beside the includer when it is there, else from the top of the
# tree; normalised, so a path that climbs with ".." is checked where it lands. `out_rule` is the
# rule broken when it lands outside the tree, else empty.
function(_qv_resolve_include file form written out_path out_rule)
    set(path "")
    if(form STREQUAL "\"")
        cmake_path(GET file PARENT_PATH dir)
        if(NOT dir STREQUAL "" AND EXISTS ${PROJECT_SOURCE_DIR}/${dir}/${written})
            set(path "${dir}/${written}")
        endif()
    endif()
    if(path STREQUAL "")
        set(path "${written}")
    endif()
    cmake_path(NORMAL_PATH path)
    set(rule "")
    if(IS_ABSOLUTE "${path}" OR path MATCHES "^\\.\\.(/|$)")
        set(rule "${written} leads out of the source tree")
    endif()
    set(${out_path} "${path}" PARENT_SCOPE)
    set(${out_rule} "${rule}" PARENT_SCOPE)
endfunction()

# _qv_check_file(path out_reached out_error): the first include of `path` that breaks a rule, as
# an error text naming the file, its line and the rule (empty when none does); `out_reached` lists
# the files of the tree it includes. An include must name its file literally ("path" or <path>)
# outside tests/: where a computed one leads, no rule can see.
function(_qv_check_file path out_reached out_error)
    set(reached "")
    set(error "")
    file(RELATIVE_PATH file ${PROJECT_SOURCE_DIR} ${path})
    set(directive_regex "^[ \t]*#[ \t]*include[ \t\"<]")
    set(include_regex "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">]")
    file(STRINGS ${path} lines REGEX "${directive_regex}")
    foreach(line IN LISTS lines)
        set(rule "")
        if(NOT line MATCHES "${include_regex}")
            if(NOT file MATCHES "^tests/")
                set(rule "an include outside tests/ names its file as \"path\" or <path>: where a")
                string(APPEND rule " computed one leads, the include directions cannot be checked")
            endif()
        else()
            set(form "${CMAKE_MATCH_1}")
            set(written "${CMAKE_MATCH_2}")
            if(form STREQUAL "<")
                # A system or library header, unless it names a folder of the tree.
                string(REGEX MATCH "^[^/]+/" first "${written}")
                if(first STREQUAL "" OR NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${first})
                    continue()
                endif()
            endif()
            _qv_resolve_include(${file} "${form}" "${written}" included rule)
            if(NOT rule)
                if(EXISTS ${PROJECT_SOURCE_DIR}/${included})
                    list(APPEND reached ${PROJECT_SOURCE_DIR}/${included})
                endif()
                _qv_include_rule(${file} "${included}" rule)
                if(NOT rule)
                    _qv_internal_rule(${file} "${included}" rule)
                endif()
                if(rule AND NOT included STREQUAL written)
                    string(APPEND rule " (${written} is ${included})")
                endif()
            endif()
        endif()
        if(rule)
            # Only now read the whole file, for the line number.
            file(STRINGS ${path} all_lines)
            list(FIND all_lines "${line}" index)
            math(EXPR number "${index} + 1")
            set(error "Include direction broken: ${file}:${number}: ${line}\n  ${rule}")
            break()
        endif()
    endforeach()
    set(${out_reached} ${reached} PARENT_SCOPE)
    set(${out_error} "${error}" PARENT_SCOPE)
endfunction()

# _qv_collect_targets(dir out): the targets defined in `dir` and below it.
function(_qv_collect_targets dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        _qv_collect_targets(${subdir} more)
        list(APPEND targets ${more})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# _qv_target_files(target out): the target's sources in the source tree, and the headers beside
# them and in the target's own folder (a header-only target lists none).
function(_qv_target_files target out)
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    if(NOT sources)
        set(sources "")
    endif()
    set(files "")
    set(dirs ${dir})
    foreach(source IN LISTS sources)
        if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(c|cc|cpp|h|hpp)$")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
        cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${path}" NORMALIZE in_tree)
        cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${path}" NORMALIZE generated)
        if(in_tree AND NOT generated AND EXISTS ${path})
            list(APPEND files ${path})
            cmake_path(GET path PARENT_PATH parent)
            list(APPEND dirs ${parent})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES dirs)
    foreach(header_dir IN LISTS dirs)
        cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${header_dir}" NORMALIZE generated)
        if(NOT generated)
            file(GLOB headers ${header_dir}/*.h ${header_dir}/*.hpp)
            list(APPEND files ${headers})
        endif()
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# qv_check_include_directions(): walks every target of the project (call it once, at the end of
# the top-level CMakeLists.txt) and checks the includes of its files.
function(qv_check_include_directions)
    _qv_collect_targets(${PROJECT_SOURCE_DIR} targets)
    set(files "")
    foreach(target IN LISTS targets)
        _qv_target_files(${target} target_files)
        list(APPEND files ${target_files})
    endforeach()
    # The files they include are checked too: a header may sit in a folder no target compiles.
    set(checked "")
    set(queue ${files})
    list(REMOVE_DUPLICATES queue)
    while(queue)
        list(POP_FRONT queue path)
        if(path IN_LIST checked OR path MATCHES "^${PROJECT_SOURCE_DIR}/tests/")
            continue()
        endif()
        list(APPEND checked ${path})
        _qv_check_file(${path} reached error)
        if(error)
            message(FATAL_ERROR "${error}")
        endif()
        list(APPEND queue ${reached})
    endwhile()
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${checked})
endfunction()
