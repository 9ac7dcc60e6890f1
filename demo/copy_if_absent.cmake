# cmake -DSOURCE=FILE -DDESTINATION=FILE -P copy_if_absent.cmake: copies
# SOURCE to DESTINATION only when nothing is there yet, not even a link.
# The demo's starting save files go into the game folder this way, so that a
# build never replaces what a player's game wrote there since.
if(EXISTS "${DESTINATION}" OR IS_SYMLINK "${DESTINATION}")
  return()
endif()
get_filename_component(folder "${DESTINATION}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(COPY_FILE "${SOURCE}" "${DESTINATION}.new")
file(RENAME "${DESTINATION}.new" "${DESTINATION}")
