# Every #include names its folder ("core/calc/FillCalculation.h"). A target's include root is a
# folder in the build tree holding links to only the source folders it may include from,
# so a header of another layer does not resolve and the build stops at the include:
# each layer of core sees its own folders and those of the layers below, qtadapter all of
# core and qtadapter/, and so on up the layers.
#
#   spoolmar_include_root(<target> <PUBLIC|PRIVATE|INTERFACE> <folder>...)
#
# A library makes its own folder its PUBLIC root; what links it sees that folder through
# target_link_libraries, and nothing else of the tree.
function(spoolmar_include_root target scope)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  foreach(folder IN LISTS ARGN)
    set(link ${root}/${folder})
    set(dest ${CMAKE_SOURCE_DIR}/${folder})
    if(NOT IS_DIRECTORY ${dest})
      message(FATAL_ERROR "spoolmar_include_root: ${folder} is not a folder of the source tree")
    endif()
    if(IS_SYMLINK ${link})
      file(READ_SYMLINK ${link} current)
      if(current STREQUAL dest)
        continue()
      endif()
      file(REMOVE ${link})
    endif()
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${dest} ${link} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${root}>)
endfunction()
