# Configures the tree in SOURCE_DIR into WORK_DIR with BUILD_TESTING=OFF while
# GoogleTest and Google Benchmark count as not installed: the library and the
# tool must configure, with neither tests nor benchmarks among the targets.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -G ${GENERATOR}
                        -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DBUILD_TESTING=OFF
                        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
                        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR} --target help
                OUTPUT_VARIABLE targets COMMAND_ERROR_IS_FATAL ANY)
foreach(wanted fclib drel_util)
  if(NOT targets MATCHES "[ \n]${wanted}[\n:]")
    message(FATAL_ERROR "no target ${wanted}:\n${targets}")
  endif()
endforeach()
if(targets MATCHES "[ \n][a-z0-9_]+_(test|bench)[\n:]")
  message(FATAL_ERROR "tests or benchmarks configured:\n${targets}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
