# qev_unit_tests(<name> <library>): every tests/*.cpp of the calling folder as
# one GoogleTest executable linked to the folder's library.
function(qev_unit_tests name library)
  if(NOT QEV_BUILD_TESTS)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(sources)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${library} GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30)
  endif()
endfunction()
