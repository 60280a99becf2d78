# The libFuzzer target of the readers of outside data (io_fuzz.cpp), built with clang beside the
# gcc build when clang with libFuzzer is installed (Debian's clang and libclang-rt-dev), and run
# for a few seconds per reader from the seeds in corpus/ (label fuzz). It fails on a crash, a
# sanitizer report, a leak or an input that hangs.
set(IO_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(IO_FUZZ_BIN ${CMAKE_CURRENT_BINARY_DIR}/engine/io/fuzz)
set(IO_FUZZ_FLAGS -std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined
    -fno-sanitize-recover=all -I${CMAKE_SOURCE_DIR})

find_program(RACING_FUZZ_CXX NAMES clang++ clang++-19 clang++-16 clang++-15 clang++-14)
set(RACING_FUZZ_OK OFF)
if(RACING_FUZZ_CXX)
  # A compiler that takes -fsanitize=fuzzer also needs the runtime, a package of its own.
  set(probe ${CMAKE_CURRENT_BINARY_DIR}/fuzz_probe)
  file(WRITE ${probe}.cpp "#include <cstddef>\n#include <cstdint>\n"
       "extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
  execute_process(COMMAND ${RACING_FUZZ_CXX} -fsanitize=fuzzer,address,undefined ${probe}.cpp -o ${probe}
                  RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
  if(probe_result EQUAL 0)
    set(RACING_FUZZ_OK ON)
  endif()
endif()

if(NOT RACING_FUZZ_OK)
  message(STATUS "clang with libFuzzer not found (install clang and libclang-rt-dev): the fuzz tests are not built")
else()
  message(STATUS "Fuzz tests built with ${RACING_FUZZ_CXX}")
  # Each source is compiled on its own (in parallel with the rest of the build); the dependency
  # files keep the objects up to date with the headers.
  file(GLOB io_fuzz_nrbf CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/io/nrbf/*.cpp)
  set(io_fuzz_sources ${IO_FUZZ_DIR}/io_fuzz.cpp ${io_fuzz_nrbf}
      ${CMAKE_SOURCE_DIR}/engine/io/Gzip.cpp ${CMAKE_SOURCE_DIR}/engine/io/Csv.cpp
      ${CMAKE_SOURCE_DIR}/engine/io/Base64.cpp ${CMAKE_SOURCE_DIR}/engine/io/JsonAccess.cpp
      ${CMAKE_SOURCE_DIR}/engine/core/Log.cpp)
  set(io_fuzz_objects "")
  foreach(src ${io_fuzz_sources})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    string(MAKE_C_IDENTIFIER "${rel}" id)
    set(obj ${IO_FUZZ_BIN}/obj/${id}.o)
    add_custom_command(OUTPUT ${obj}
      COMMAND ${CMAKE_CXX_COMPILER_LAUNCHER} ${RACING_FUZZ_CXX} ${IO_FUZZ_FLAGS} -MD -MF ${obj}.d -c ${src} -o ${obj}
      DEPENDS ${src} DEPFILE ${obj}.d
      COMMENT "Building the fuzz object ${rel} with clang" VERBATIM)
    list(APPEND io_fuzz_objects ${obj})
  endforeach()
  add_custom_command(OUTPUT ${IO_FUZZ_BIN}/io_fuzz
    COMMAND ${RACING_FUZZ_CXX} ${IO_FUZZ_FLAGS} ${io_fuzz_objects} -lz -o ${IO_FUZZ_BIN}/io_fuzz
    DEPENDS ${io_fuzz_objects}
    COMMENT "Linking the fuzz target io_fuzz" VERBATIM)
  add_custom_target(io_fuzz ALL DEPENDS ${IO_FUZZ_BIN}/io_fuzz)

  foreach(reader nrbf gzip csv json base64)
    add_test(NAME fuzz.io.${reader}
             COMMAND sh ${IO_FUZZ_DIR}/run.sh ${IO_FUZZ_BIN}/io_fuzz ${reader} 5 ${IO_FUZZ_BIN}/run/${reader}
                     ${IO_FUZZ_DIR}/corpus)
    set_tests_properties(fuzz.io.${reader} PROPERTIES LABELS fuzz TIMEOUT 120)
  endforeach()
endif()
