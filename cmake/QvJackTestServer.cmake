# Tests of real MIDI run against a JACK server of their own: a CTest fixture starts it (dummy
# driver, no realtime, a private name) before the first of them and stops it after the last, also
# when tests fail (scripts/jack-test-server.sh).
#
# qv_add_jack_test(name SOURCES ... LIBS ...): a GoogleTest executable whose tests need
# the server. They are told its name in QV_TEST_JACK_SERVER (and use it as JACK_DEFAULT_SERVER),
# and fail, rather than skip, without it. They run one at a time: a server without realtime
# scheduling on a machine busy with the other tests serves one test's clients in time, and the
# simulated units some of them start are named as real ones ("Norvane Pelko ..."), which the
# editor of another test would take for its own.

# One name per build tree, so test runs of two trees on one machine never share a server.
string(SHA1 QV_JACK_TEST_TREE "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${QV_JACK_TEST_TREE}" 0 10 QV_JACK_TEST_TREE)
set(QV_JACK_TEST_SERVER "qv-test-${QV_JACK_TEST_TREE}")
set(QV_JACK_TEST_STATE ${CMAKE_BINARY_DIR}/jack-test-server)

add_test(NAME jack_server_start
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/jack-test-server.sh start ${QV_JACK_TEST_SERVER}
            ${QV_JACK_TEST_STATE})
set_tests_properties(jack_server_start PROPERTIES FIXTURES_SETUP jack_server TIMEOUT 60)
add_test(NAME jack_server_stop
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/jack-test-server.sh stop ${QV_JACK_TEST_SERVER}
            ${QV_JACK_TEST_STATE})
set_tests_properties(jack_server_stop PROPERTIES FIXTURES_CLEANUP jack_server TIMEOUT 60)

function(qv_add_jack_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    qv_target_defaults(${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES
            FIXTURES_REQUIRED jack_server
            RESOURCE_LOCK jack_server
            ENVIRONMENT "QV_TEST_JACK_SERVER=${QV_JACK_TEST_SERVER}")
endfunction()

# qv_use_restartable_jack_server(target): the target's tests may start a JACK server of their
# own, stop it and start it again under the same name (tests/support/jack_server.h). The name and
# the state folder are the build tree's, so a server an interrupted run left behind is stopped
# by the next one and the machine's table of servers gets no entry that nobody reclaims; such
# tests run alone (qv_add_jack_test), so they share it.
function(qv_use_restartable_jack_server target)
    target_compile_definitions(${target} PRIVATE
        QV_JACK_SERVER_SCRIPT="${PROJECT_SOURCE_DIR}/scripts/jack-test-server.sh"
        QV_JACK_RESTART_SERVER="qv-restart-${QV_JACK_TEST_TREE}"
        QV_JACK_RESTART_STATE="${CMAKE_BINARY_DIR}/jack-restart-server")
endfunction()
