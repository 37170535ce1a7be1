# The window's Windows package: a ZIP and an NSIS installer of vardimo.exe with the Qt
# libraries that qt_generate_deploy_app_script puts beside it (app/CMakeLists.txt), the user
# guide and the filter. Included by packaging/CMakeLists.txt before CPack; acts only where the
# window is built for Windows, so the Debian package does not change.
if(WIN32 AND TARGET vardimo)
    set(CPACK_GENERATOR ZIP NSIS)
    set(CPACK_PACKAGE_INSTALL_DIRECTORY "Vardimo")
    set(CPACK_PACKAGE_EXECUTABLES vardimo "Vardimo")
    set(CPACK_NSIS_DISPLAY_NAME "Vardimo ${PROJECT_VERSION}")
    set(CPACK_NSIS_PACKAGE_NAME "Vardimo")
    set(CPACK_NSIS_MUI_ICON "${CMAKE_CURRENT_LIST_DIR}/vardimo.ico")
    set(CPACK_NSIS_MUI_UNIICON "${CMAKE_CURRENT_LIST_DIR}/vardimo.ico")
    set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\vardimo.exe")
    set(CPACK_NSIS_URL_INFO_ABOUT "https://www.quenlow.example")
    set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
endif()
