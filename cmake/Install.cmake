# SPDX-License-Identifier: MIT
# What `cmake --install` puts where, in the GNU folders, split into the components that
# become the Debian packages. Each package's documentation folder has its name.
set(VASKOR_PACKAGE_library libvaskor-framework${PROJECT_VERSION_MAJOR})
set(VASKOR_PACKAGE_development libvaskor-framework-dev)
set(VASKOR_PACKAGE_demo vaskor-demo)
set(VASKOR_PACKAGE_virtualprinter vaskor-virtual-printer)
set(VASKOR_PACKAGE_cli vaskor-cli)
set(VASKOR_PACKAGE_service vaskor-service)

set_target_properties(Vaskor_Framework PROPERTIES EXPORT_NAME Framework)
install(TARGETS Vaskor_Framework EXPORT VaskorFrameworkTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
            PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
            COMPONENT library
            NAMELINK_COMPONENT development)
install(FILES driver/Vaskor_Declaracoes.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vaskor
        COMPONENT development)
# The printer profiles, for reading: the library and the virtual printer carry the same text
# compiled in (support/CMakeLists.txt), so they never depend on finding this copy.
install(FILES ${VASKOR_PROFILE_DATA} DESTINATION ${CMAKE_INSTALL_DATADIR}/vaskor
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ COMPONENT library)
install(TARGETS Vaskor_Demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT demo)
install(TARGETS vaskor-virtual-printer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT virtualprinter)
install(TARGETS vaskor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cli)
# A daemon the administrator runs, with commands for root: sbin.
install(TARGETS vaskor-service RUNTIME DESTINATION ${CMAKE_INSTALL_SBINDIR} COMPONENT service)

# find_package(VaskorFramework) gives Vaskor::Framework.
include(CMakePackageConfigHelpers)
set(cmake_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/VaskorFramework)
install(EXPORT VaskorFrameworkTargets NAMESPACE Vaskor:: DESTINATION ${cmake_package_dir}
        COMPONENT development)
configure_package_config_file(packaging/VaskorFrameworkConfig.cmake.in
    ${PROJECT_BINARY_DIR}/packaging/VaskorFrameworkConfig.cmake
    INSTALL_DESTINATION ${cmake_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/packaging/VaskorFrameworkConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/packaging/VaskorFrameworkConfig.cmake
              ${PROJECT_BINARY_DIR}/packaging/VaskorFrameworkConfigVersion.cmake
        DESTINATION ${cmake_package_dir} COMPONENT development)

# pkg-config names the folders it was installed to, and the prefix is only known when
# installing (cmake --install --prefix, or /usr for the packages): it is written then.
string(CONFIGURE [[
    set(VERSION "@PROJECT_VERSION@")
    set(LIBDIR "@CMAKE_INSTALL_LIBDIR@")
    set(INCLUDEDIR "@CMAKE_INSTALL_INCLUDEDIR@/vaskor")
    cmake_path(ABSOLUTE_PATH LIBDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}")
    cmake_path(ABSOLUTE_PATH INCLUDEDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}")
    configure_file("@PROJECT_SOURCE_DIR@/packaging/vaskor-framework.pc.in"
                   "@PROJECT_BINARY_DIR@/packaging/vaskor-framework.pc" @ONLY)
]] write_pkg_config @ONLY)
install(CODE "${write_pkg_config}" COMPONENT development)
install(FILES ${PROJECT_BINARY_DIR}/packaging/vaskor-framework.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)

# Installed programs find the library through the loader's path, like any other library
# (their $ORIGIN finds nothing beside them). A library newly put in /usr/local/lib is
# only found once the loader's cache knows it; packages leave that to dpkg.
string(CONFIGURE [[
    if("$ENV{DESTDIR}" STREQUAL "" AND CMAKE_INSTALL_PREFIX MATCHES "^/usr(/local)?/?$")
        execute_process(COMMAND ldconfig RESULT_VARIABLE failed)
        if(failed)
            message(WARNING "ldconfig failed: run it as root before starting the programs")
        endif()
    endif()
]] refresh_loader_cache @ONLY)
install(CODE "${refresh_loader_cache}" COMPONENT library)

add_subdirectory(packaging)
