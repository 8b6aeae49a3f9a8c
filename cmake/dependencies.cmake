find_package(Threads REQUIRED)
find_package(Qt6 6.4 REQUIRED COMPONENTS Gui Widgets Svg Network Multimedia DBus)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(pugixml REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

find_package(PkgConfig REQUIRED)
pkg_check_modules(libzip REQUIRED IMPORTED_TARGET libzip) # its CMake package is broken on Debian 12
pkg_check_modules(libsecret REQUIRED IMPORTED_TARGET libsecret-1)
pkg_check_modules(xcb REQUIRED IMPORTED_TARGET xcb) # the size hints that Qt does not offer
pkg_check_modules(httplib REQUIRED IMPORTED_TARGET cpp-httplib) # the test servers
pkg_check_modules(openssl REQUIRED IMPORTED_TARGET openssl)       # their certificates
