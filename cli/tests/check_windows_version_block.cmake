# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Reads the version block out of a linked Windows program: the four numbers of
# its fixed part and the UTF-16 strings Windows shows.
#
#   cmake -DPROGRAM=zarvel-calc.exe -DNAME=zarvel-calc -DVERSION=1.00 -DNUMBERS=1,0,0,0 -P check_windows_version_block.cmake

foreach(required PROGRAM NAME VERSION NUMBERS)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "-D${required}=... is missing")
    endif()
endforeach()

# The fixed part: the signature 0xFEEF04BD and the structure version 1.0, then
# the file version and the product version, each as two 32-bit words (major
# and minor in the first, the two last numbers in the second), little-endian.
string(REPLACE "," ";" numbers "${NUMBERS}")
list(GET numbers 0 a)
list(GET numbers 1 b)
list(GET numbers 2 c)
list(GET numbers 3 d)
function(little_endian_word high low out)
    math(EXPR value "(${high} << 16) | ${low}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${value}" 2 -1 digits)
    string(LENGTH "${digits}" length)
    math(EXPR padding "8 - ${length}")
    string(REPEAT "0" ${padding} zeros)
    set(digits "${zeros}${digits}")
    string(SUBSTRING "${digits}" 6 2 b0)
    string(SUBSTRING "${digits}" 4 2 b1)
    string(SUBSTRING "${digits}" 2 2 b2)
    string(SUBSTRING "${digits}" 0 2 b3)
    string(TOLOWER "${b0}${b1}${b2}${b3}" bytes)
    set(${out} "${bytes}" PARENT_SCOPE)
endfunction()
little_endian_word(${a} ${b} most)
little_endian_word(${c} ${d} least)
set(fixed "bd04effe00000100${most}${least}${most}${least}")

file(READ "${PROGRAM}" program_hex HEX)
set(failed FALSE)
string(FIND "${program_hex}" "${fixed}" at)
if(at EQUAL -1)
    message(SEND_ERROR "${PROGRAM}: no fixed version part for ${NUMBERS}")
    set(failed TRUE)
endif()

# Each name and its value are NUL-terminated UTF-16 strings, the value aligned
# to four bytes after its name.
function(utf16_hex text out)
    string(HEX "${text}" hex)
    string(REGEX REPLACE "(..)" "\\100" hex "${hex}")
    set(${out} "${hex}" PARENT_SCOPE)
endfunction()
foreach(pair "FileVersion=${VERSION}" "ProductVersion=${VERSION}" "InternalName=${NAME}"
             "OriginalFilename=${NAME}.exe" "ProductName=Zarvel")
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 key)
    list(GET pair 1 value)
    utf16_hex("${key}" key_hex)
    utf16_hex("${value}" value_hex)
    if(NOT program_hex MATCHES "${key_hex}0000(0000)?${value_hex}0000")
        message(SEND_ERROR "${PROGRAM}: no \"${key}\" \"${value}\" in the version block")
        set(failed TRUE)
    endif()
endforeach()

if(NOT failed)
    message(STATUS "${NAME}: the linked version block carries ${VERSION}, ${NUMBERS}, ${NAME}, ${NAME}.exe")
endif()
