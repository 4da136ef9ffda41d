# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The version is the build machine's package's.
include(/usr/share/cmake/CLI11/CLI11ConfigVersion.cmake OPTIONAL RESULT_VARIABLE zarvel_cli11_version_file)
if(NOT zarvel_cli11_version_file)
    set(PACKAGE_VERSION_UNSUITABLE TRUE)
endif()
