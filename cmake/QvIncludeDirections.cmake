# The include directions, checked at configure time for every target: each source of a target,
# and each header beside one, may include only what its folder stands on. A file that breaks the
# order fails configuration with the file, its line and the rule. Every checked file is a
# configure dependency, so a new include is checked at the next build.
#
# The chain, top to bottom (a folder includes only folders below it; the two at one level do not
# include each other):
#   tools, bench -> host, vst -> tarno -> editor -> device -> sysex, platform
# boundary/ (what crosses the plug-in boundary) lies under all of them: everyone may include it
# and it includes nothing outside itself. sim/ (the simulated units) stands on platform and
# sysex only, and takes the protocol's message identifiers by name; of the products only host
# includes it. bench measures the products through the tests' fixtures and the stand-in hosts,
# so it may include tests/ and tools/ too. tests/ may include anything.
#
# Inside device/ (and tarno/, which derives from it) the core stands in floors:
#   base, tables -> protocol -> params -> files -> library (-> tarno/editor)
# base and tables include nothing outside themselves (tarno/tables only the tables).

# What each top folder may include besides itself and boundary/.
set(QV_INCLUDES_platform "")
set(QV_INCLUDES_sysex "")
set(QV_INCLUDES_boundary "")
set(QV_INCLUDES_sim platform sysex device)
set(QV_INCLUDES_device sysex platform)
set(QV_INCLUDES_editor device sysex platform)
set(QV_INCLUDES_tarno editor device sysex platform)
set(QV_INCLUDES_host tarno editor device sysex platform sim)
set(QV_INCLUDES_vst tarno editor device sysex platform)
set(QV_INCLUDES_tools host vst tarno editor device sysex platform sim)
set(QV_INCLUDES_bench tools tests host vst tarno editor device sysex platform sim)
set(QV_INCLUDE_CHAIN_FOLDERS platform sysex boundary sim device editor tarno host vst tools bench)

# The one device header the simulated units take: the message identifiers they answer to.
set(QV_SIM_DEVICE_HEADER "device/protocol/XDeviceMsgIDs.h")

set(QV_DEVICE_FLOORS "base, tables -> protocol -> params -> files -> library")

# _qv_floor_rank(floor out): the floor's height in the device core, -1 when it is no floor.
function(_qv_floor_rank floor out)
    if(floor STREQUAL "base" OR floor STREQUAL "tables")
        set(rank 0)
    elseif(floor STREQUAL "protocol")
        set(rank 1)
    elseif(floor STREQUAL "params")
        set(rank 2)
    elseif(floor STREQUAL "files")
        set(rank 3)
    elseif(floor STREQUAL "library")
        set(rank 4)
    elseif(floor STREQUAL "editor")
        set(rank 5)
    else()
        set(rank -1)
    endif()
    set(${out} ${rank} PARENT_SCOPE)
endfunction()

# _qv_floor_rule(top floor included out): the broken floor rule when a file in top/floor/
# includes `included` (a device/ or tarno/ path), else empty.
function(_qv_floor_rule top floor included out)
    set(rule "")
    string(REGEX MATCH "^[^/]+/([^/]+)/" ignored "${included}")
    set(to "${CMAKE_MATCH_1}")
    _qv_floor_rank("${floor}" from_rank)
    _qv_floor_rank("${to}" to_rank)
    if(NOT to OR to_rank EQUAL -1 OR (included MATCHES "^device/" AND to STREQUAL "editor"))
        set(rule "${included} lies in no floor of the device core (${QV_DEVICE_FLOORS})")
    elseif(to_rank GREATER from_rank)
        string(REGEX MATCH "^[^/]+/[^/]+" to_dir "${included}")
        set(rule "${top}/${floor} may not include ${to_dir}/ (floors: ${QV_DEVICE_FLOORS})")
    endif()
    set(${out} "${rule}" PARENT_SCOPE)
endfunction()

# _qv_include_rule(file included out): the rule `file` (relative to the source tree) breaks by
# including `included`, else empty.
function(_qv_include_rule file included out)
    set(rule "")
    string(REPLACE "/" ";" parts "${file}")
    list(GET parts 0 top)
    list(LENGTH parts depth)
    set(floor "")
    if(depth GREATER 2)
        list(GET parts 1 floor)
    endif()
    _qv_floor_rank("${floor}" floor_rank)
    string(FIND "${included}" "/" slash)
    if(slash EQUAL -1)
        set(to_top "")
    else()
        string(SUBSTRING "${included}" 0 ${slash} to_top)
    endif()

    if(top STREQUAL "tests" OR to_top STREQUAL "")
        # Tests include anything; a plain name is a file beside the includer.
    elseif(NOT top IN_LIST QV_INCLUDE_CHAIN_FOLDERS)
        set(rule "the folder ${top}/ has no place in the include chain")
    elseif((top STREQUAL "device" OR top STREQUAL "tarno") AND floor_rank EQUAL -1)
        set(rule "${file} lies in no floor of the device core (${QV_DEVICE_FLOORS})")
    elseif(floor STREQUAL "base" OR floor STREQUAL "tables")
        # The bottom floors: device/base and device/tables include nothing outside themselves;
        # tarno/tables only the tables.
        set(own "^device/${floor}/")
        if(top STREQUAL "tarno")
            set(own "^(tarno|device)/${floor}/")
        endif()
        if(NOT included MATCHES "${own}")
            set(rule "${top}/${floor} includes nothing outside the ${floor}")
        endif()
    elseif(to_top STREQUAL top)
        if(top STREQUAL "device" OR top STREQUAL "tarno")
            _qv_floor_rule(${top} "${floor}" "${included}" rule)
        endif()
    elseif(to_top STREQUAL "boundary")
        # What crosses the plug-in boundary is for everyone.
    elseif(NOT to_top IN_LIST QV_INCLUDES_${top})
        string(REPLACE ";" ", " below "${QV_INCLUDES_${top}}")
        if(below STREQUAL "")
            set(below "nothing")
        endif()
        set(chain "tools, bench -> host, vst -> tarno -> editor -> device -> sysex, platform")
        set(rule "${top}/ includes only itself, boundary/ and: ${below} (the chain runs ${chain})")
    elseif(top STREQUAL "sim" AND to_top STREQUAL "device")
        if(NOT included STREQUAL QV_SIM_DEVICE_HEADER)
            set(rule "sim/ takes nothing of device/ but ${QV_SIM_DEVICE_HEADER}")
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

# _qv_check_file(path out): fails configuration on the first include of `path` that breaks a
# rule; `out` lists the files of the tree it includes.
function(_qv_check_file path out)
    set(reached "")
    file(RELATIVE_PATH file ${PROJECT_SOURCE_DIR} ${path})
    set(include_regex "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
    file(STRINGS ${path} lines REGEX "${include_regex}")
    foreach(line IN LISTS lines)
        string(REGEX MATCH "${include_regex}" ignored "${line}")
        set(included "${CMAKE_MATCH_1}")
        if(EXISTS ${PROJECT_SOURCE_DIR}/${included})
            list(APPEND reached ${PROJECT_SOURCE_DIR}/${included})
        endif()
        _qv_include_rule(${file} "${included}" rule)
        if(rule)
            # Only now read the whole file, for the line number.
            file(STRINGS ${path} all_lines)
            list(FIND all_lines "${line}" index)
            math(EXPR number "${index} + 1")
            message(FATAL_ERROR "Include direction broken: ${file}:${number}: ${line}\n"
                                "  ${rule}")
        endif()
    endforeach()
    set(${out} ${reached} PARENT_SCOPE)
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
        _qv_check_file(${path} reached)
        list(APPEND queue ${reached})
    endwhile()
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${checked})
endfunction()
