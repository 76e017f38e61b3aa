# The browser build: the same runtime, game and runner as natively, with the browser's engines
# for pictures and the web under them. Configured by scripts/web through emcmake.
set(WASM_LIBS "" CACHE PATH "Static wasm C libraries and headers, as tools/web/build-libs.sh lays them out")
if(NOT EXISTS "${WASM_LIBS}/lib/libcairo.a")
  message(FATAL_ERROR "WASM_LIBS (${WASM_LIBS}) holds no wasm cairo: build it with tools/web/build-libs.sh")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Exceptions carry content errors out of loading, as natively.
set(WEB_FLAGS -fexceptions)
add_compile_options(${WEB_FLAGS})
add_link_options(${WEB_FLAGS})

add_library(wasm_c_libraries INTERFACE)
target_include_directories(wasm_c_libraries SYSTEM INTERFACE "${WASM_LIBS}/include" "${WASM_LIBS}/include/cairo"
                           "${WASM_LIBS}/include/freetype2")
# In link order: each after the libraries that need it.
target_link_libraries(wasm_c_libraries INTERFACE "${WASM_LIBS}/lib/libcairo.a" "${WASM_LIBS}/lib/libpixman-1.a"
                      "${WASM_LIBS}/lib/libfreetype.a" "${WASM_LIBS}/lib/libpng16.a" "${WASM_LIBS}/lib/libz.a")

file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp src/platform/web/*.cpp)
add_library(platform STATIC ${PLATFORM_SOURCES})
target_include_directories(platform PUBLIC "${RUNTIME_INCLUDE}")
target_link_libraries(platform PUBLIC wasm_c_libraries)

# The runner's scripts play inside the page too.
add_library(headless STATIC ${HEADLESS_SOURCES})
target_link_libraries(headless PUBLIC platform)

add_library(game STATIC ${GAME_SOURCES})
target_include_directories(game PUBLIC src)
target_link_libraries(game PUBLIC platform)
target_compile_definitions(game PUBLIC ESCAPE_HOUSE_CONTENT="/content")

# The content as the page's file system holds it: the pictures' lettering carries its own font,
# since a phone may lack the one the art names.
file(GLOB_RECURSE CONTENT_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
set(STAGED_CONTENT "${CMAKE_BINARY_DIR}/content")
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/content.stamp"
  COMMAND ${Python3_EXECUTABLE} "${CMAKE_SOURCE_DIR}/tools/web/stage_content.py" "${CMAKE_SOURCE_DIR}/content"
          "${STAGED_CONTENT}"
  COMMAND ${CMAKE_COMMAND} -E touch "${CMAKE_BINARY_DIR}/content.stamp"
  DEPENDS ${CONTENT_FILES} "${CMAKE_SOURCE_DIR}/tools/web/stage_content.py"
  COMMENT "Staging the content for the page")
add_custom_target(web_content DEPENDS "${CMAKE_BINARY_DIR}/content.stamp")

set(WEB_PAGE_DIR "${CMAKE_SOURCE_DIR}/src/platform/web/page")
add_executable(escape-house src/web_main.cpp)
add_dependencies(escape-house web_content)
target_link_libraries(escape-house PRIVATE game headless)
target_link_options(escape-house PRIVATE
  "--js-library=${CMAKE_SOURCE_DIR}/src/platform/web/bridge.js"
  "--preload-file=${STAGED_CONTENT}@/content"
  -sMODULARIZE=1 -sEXPORT_NAME=createEscapeHouse -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','stringToUTF8','lengthBytesUTF8']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']")
set_property(TARGET escape-house APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/src/platform/web/bridge.js"
             "${CMAKE_BINARY_DIR}/content.stamp")

# The walkthrough page the game opens in a new tab, served beside the game.
if(EXISTS "${CMAKE_SOURCE_DIR}/content/walkthrough")
  file(GLOB_RECURSE WALKTHROUGH_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/walkthrough/*")
  add_custom_command(
    OUTPUT "${CMAKE_BINARY_DIR}/walkthrough.stamp"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${CMAKE_BINARY_DIR}/walkthrough"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/content/walkthrough" "${CMAKE_BINARY_DIR}/walkthrough"
    COMMAND ${CMAKE_COMMAND} -E touch "${CMAKE_BINARY_DIR}/walkthrough.stamp"
    DEPENDS ${WALKTHROUGH_FILES})
  add_custom_target(web_walkthrough ALL DEPENDS "${CMAKE_BINARY_DIR}/walkthrough.stamp")
endif()

# The page itself: copied beside the program.
file(GLOB PAGE_FILES CONFIGURE_DEPENDS "${WEB_PAGE_DIR}/*")
foreach(page_file ${PAGE_FILES})
  get_filename_component(page_name ${page_file} NAME)
  configure_file(${page_file} "${CMAKE_BINARY_DIR}/${page_name}" COPYONLY)
endforeach()
