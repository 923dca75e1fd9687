# Run by CPack on the staged tree before the package is made: the programs are stripped
# already; this also drops the compilers' version notes (.comment) that nothing reads.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(program ${staged})
  if(program MATCHES "/bin/[^/]+$" AND NOT IS_SYMLINK "${program}")
    execute_process(COMMAND objcopy --remove-section=.comment "${program}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "objcopy failed on ${program}")
    endif()
  endif()
endforeach()
