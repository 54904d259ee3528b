# `cmake --install`: the program, the component library with its C headers, the man page and the
# bash completion (both made by the built program from its own help), a pkg-config file and a
# CMake package configuration, so that another host can find and link the component.
include(GNUInstallDirs)

set(NPAR_GENERATED ${CMAKE_BINARY_DIR}/share)
add_custom_command(
  OUTPUT ${NPAR_GENERATED}/npar.1 ${NPAR_GENERATED}/npar.bash
  COMMAND ${CMAKE_COMMAND} -E make_directory ${NPAR_GENERATED}
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:npar_cli> -DARGUMENT=--man-page -DOUTPUT=${NPAR_GENERATED}/npar.1
          -P ${CMAKE_SOURCE_DIR}/cmake/RunToFile.cmake
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:npar_cli> -DARGUMENT=--bash-completion -DOUTPUT=${NPAR_GENERATED}/npar.bash
          -P ${CMAKE_SOURCE_DIR}/cmake/RunToFile.cmake
  DEPENDS npar_cli
  COMMENT "Man page and bash completion from npar's help")
add_custom_target(npar_docs ALL DEPENDS ${NPAR_GENERATED}/npar.1 ${NPAR_GENERATED}/npar.bash)

install(TARGETS npar_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS npar LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${CMAKE_SOURCE_DIR}/platform/cfapi/cf_api.h ${CMAKE_SOURCE_DIR}/platform/cfapi/cf_exports.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/npar)
install(FILES ${NPAR_GENERATED}/npar.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${NPAR_GENERATED}/npar.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME npar)

# The prefix is the one given to `cmake --install --prefix`, not the configured one.
install(CODE "
  set(CMAKE_INSTALL_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
  set(CMAKE_INSTALL_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  configure_file(\"${CMAKE_SOURCE_DIR}/cmake/npar.pc.in\" \"${CMAKE_BINARY_DIR}/install/npar.pc\" @ONLY)
  file(INSTALL \"${CMAKE_BINARY_DIR}/install/npar.pc\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\")
")
file(RELATIVE_PATH NPAR_CONFIG_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/cmake/npar /prefix)
configure_file(${CMAKE_SOURCE_DIR}/cmake/nparConfig.cmake.in ${CMAKE_BINARY_DIR}/install/nparConfig.cmake @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/install/nparConfig.cmake DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/npar)
