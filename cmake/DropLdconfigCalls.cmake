# SPDX-License-Identifier: MIT
# Run by CPack once the packages are built (CPACK_POST_BUILD_SCRIPTS).
#
# CPack gives a package with a shared library under /usr/lib a postinst and a postrm that
# call ldconfig, and leaves them out only when the package brings scripts of its own. The
# library package has nothing else to do at install or removal, and its ldconfig trigger
# (packaging/triggers) already updates the loader's cache once dpkg is done, as Debian
# wants. So a script that does no more than call ldconfig is taken out of the package
# again; one that does anything else is left as it is.
set(only_ldconfig "^#!/bin/sh\n+set -e\n+if \\[ \"\\$1\" = \"[a-z]+\" \\]; then\n\tldconfig\nfi\n$")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    set(tree ${CPACK_TOPLEVEL_DIRECTORY}/without-ldconfig)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND dpkg-deb --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
    set(dropped FALSE)
    foreach(script postinst postrm)
        set(path ${tree}/DEBIAN/${script})
        if(EXISTS ${path})
            file(READ ${path} content)
            if(content MATCHES "${only_ldconfig}")
                file(REMOVE ${path})
                set(dropped TRUE)
            endif()
        endif()
    endforeach()
    if(dropped)
        execute_process(
            COMMAND dpkg-deb --root-owner-group -Z${CPACK_DEBIAN_COMPRESSION_TYPE}
                    --build ${tree} ${package}
            OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    endif()
    file(REMOVE_RECURSE ${tree})
endforeach()
