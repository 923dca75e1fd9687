# cmake -DSRC=... -DDST=... -P CopyIfMissing.cmake
# Copies SRC to DST unless DST exists already, so what a program wrote into its copy
# survives the next build.
if(EXISTS "${SRC}" AND NOT EXISTS "${DST}")
  file(COPY_FILE "${SRC}" "${DST}")
endif()
