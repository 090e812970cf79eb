# The scrambled channel file \setup\CH, from data/channels/CH.txt.
set(_ch_src ${CMAKE_CURRENT_SOURCE_DIR}/channels/CH.txt)
set(_ch_out ${PELLORIN_PROGRAM_DIR}/setup/CH)
add_custom_command(OUTPUT ${_ch_out}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${PELLORIN_PROGRAM_DIR}/setup
                   COMMAND chfile ${_ch_src} ${_ch_out}
                   DEPENDS chfile ${_ch_src} COMMENT "program folder: setup/CH" VERBATIM)
add_custom_target(pellorin_channels DEPENDS ${_ch_out})
add_dependencies(pellorin_program pellorin_channels)
