# `cmake --install` and the Debian package. The program finds its app folder as ../share/varnelt from where it lies,
# so the layout below is fixed whatever the prefix.
if(NOT TARGET varnelt)
    return()
endif()

install(TARGETS varnelt RUNTIME DESTINATION bin)
install(DIRECTORY ${VARNELT_APP_FOLDER}/ DESTINATION share/varnelt)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/varnelt.desktop DESTINATION share/applications)
install(FILES ${VARNELT_APP_FOLDER}/icon.png DESTINATION share/icons/hicolor/256x256/apps RENAME varnelt.png)
install(FILES ${PROJECT_SOURCE_DIR}/art/ui/app-icon.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME varnelt.svg)
install(FILES ${PROJECT_SOURCE_DIR}/docs/credits.md DESTINATION share/doc/varnelt)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnelt)
set(CPACK_PACKAGE_VENDOR "The Varnelt developers")
set(CPACK_PACKAGE_CONTACT "The Varnelt developers <varnelt@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "Pick a photo, put it in a template, add styled text, speech bubbles, stamps, frames \
and cutouts on a layered canvas, and save a JPEG that can be edited again, or an animated GIF.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY varnelt)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The libraries come from the program's own links; Qt's window-system plugins and the emoji font are not among them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-color-emoji, xdg-utils")
include(CPack)
