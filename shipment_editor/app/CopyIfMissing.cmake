# cmake -DSRC=... -DDST=... [-DPRIVATE=1] -P CopyIfMissing.cmake
# Copies SRC to DST unless DST exists already, so what a program wrote into its copy
# survives the next build. PRIVATE makes the copy readable by its owner only (passwords).
if(EXISTS "${SRC}" AND NOT EXISTS "${DST}")
  file(COPY_FILE "${SRC}" "${DST}")
  if(PRIVATE)
    file(CHMOD "${DST}" PERMISSIONS OWNER_READ OWNER_WRITE)
  endif()
endif()
