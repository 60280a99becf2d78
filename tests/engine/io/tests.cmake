# The MS-NRBF interop peer: a C# program built with Mono's compiler and run by the interop
# tests. Without Mono the peer is not built and those tests skip themselves.
find_program(RACING_MCS mcs)
find_program(RACING_MONO mono)
set(NRBF_PEER_SRC ${CMAKE_CURRENT_LIST_DIR}/nrbf_peer/Peer.cs)
# The peer's assembly name is the library name the track streams carry.
set(NRBF_PEER_EXE ${CMAKE_CURRENT_BINARY_DIR}/nrbf_peer/RacingGame.exe)
# The interop tests and the ghost tests that replay a peer-written track share one build of the
# peer, so parallel test processes never compile it over each other.
set(NRBF_PEER_USERS engine_io_nrbf_itests car_itests)
if(RACING_MCS AND RACING_MONO)
  add_custom_command(OUTPUT ${NRBF_PEER_EXE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/nrbf_peer
    COMMAND ${RACING_MCS} -nologo -warn:4 -out:${NRBF_PEER_EXE} ${NRBF_PEER_SRC}
    DEPENDS ${NRBF_PEER_SRC}
    COMMENT "Building the MS-NRBF interop peer with mcs")
  add_custom_target(nrbf_peer ALL DEPENDS ${NRBF_PEER_EXE})
else()
  message(STATUS "mcs or mono not found: the MS-NRBF interop tests will be skipped")
endif()
foreach(user ${NRBF_PEER_USERS})
  if(TARGET ${user})
    if(TARGET nrbf_peer)
      add_dependencies(${user} nrbf_peer)
      target_compile_definitions(${user} PRIVATE NRBF_PEER_EXE="${NRBF_PEER_EXE}" NRBF_MONO="${RACING_MONO}")
    else()
      target_compile_definitions(${user} PRIVATE NRBF_PEER_EXE="" NRBF_MONO="")
    endif()
  endif()
endforeach()

# The loopback servers of tests/support/io use cpp-httplib, which Debian ships compiled.
target_link_libraries(test_support PUBLIC PkgConfig::HTTPLIB)

# Some tests open a device store or the stand-in's database with SQLite themselves; a shared
# engine library does not pass its SQLite on, so the tests get it here.
target_link_libraries(test_support PUBLIC SQLite::SQLite3)
