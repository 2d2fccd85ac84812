# `make package` (cpack -G DEB in the build tree) turns the installed tree into a Debian
# package, build/krevoimg_<version>_<arch>.deb; its dependencies are read from the
# libraries the programs link (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME krevoimg)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Krevo-Image Creator team")
set(CPACK_PACKAGE_CONTACT "The Krevo-Image Creator team <team@krevo.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn pictures into text art made of combining marks")
# Lines of at most 80 characters, as Debian's package descriptions want them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Krevo-Image Creator turns a picture into text art made of Unicode combining"
  "marks: the picture is cut into cells, and each cell becomes a base character"
  "followed by the stack of combining marks whose shapes cover its dark pixels."
  "The text can be pasted into web pages, profiles and instant messages."
  "This package holds the window program, krevoimg, with a preview and a settings"
  "panel, and the command-line converter, krevoimg-cli.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://krevo.org/image-creator/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The preview shows the art in DejaVu Sans, a font with the combining marks, whatever else
# is installed; art made for a chat or post is shown in that place's font (Noto Sans,
# Roboto, Inter), which Debian packages.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-core, fonts-roboto-unhinted, fonts-inter")
include(CPack)
