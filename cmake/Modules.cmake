# A module is a static library named after its folder (engine/core -> engine_core).
# Modules register types from static initialisers, so they are always linked whole;
# link one module to another only through bakery_module/bakery_link_modules, never plainly,
# or the linker sees one library with two link features.
function(bakery_link_modules target scope)
  foreach(lib ${ARGN})
    if(lib MATCHES "^(engine|libs|sdk|app)_")
      target_link_libraries(${target} ${scope} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    else()
      target_link_libraries(${target} ${scope} ${lib})
    endif()
  endforeach()
endfunction()

# bakery_module(NAME engine_core [SOURCES ...] [MODULES engine_math ...] [LIBS SDL2::SDL2 ...])
# Without SOURCES, every .cpp in the calling folder is compiled.
function(bakery_module)
  cmake_parse_arguments(M "" "NAME" "SOURCES;MODULES;LIBS" ${ARGN})
  if(NOT M_SOURCES)
    file(GLOB M_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${M_NAME} STATIC ${M_SOURCES})
  target_include_directories(${M_NAME} PUBLIC ${BAKERY_ROOT})
  bakery_link_modules(${M_NAME} PUBLIC ${M_MODULES})
  target_link_libraries(${M_NAME} PUBLIC ${M_LIBS})
endfunction()

# bakery_test(NAME engine_core_tests [SOURCES ...] MODULES ... [LIBS ...])
# Without SOURCES, every .cpp in the calling folder is compiled.
function(bakery_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;MODULES;LIBS" ${ARGN})
  if(NOT T_SOURCES)
    file(GLOB T_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_include_directories(${T_NAME} PRIVATE ${BAKERY_ROOT})
  bakery_link_modules(${T_NAME} PRIVATE ${T_MODULES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE BAKERY_SOURCE_DIR="${BAKERY_ROOT}")
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "BAKERY_SOURCE_DIR=${BAKERY_ROOT}")
endfunction()
