# Writes the simulated SD boards' driver list and boot images into FOLDER.
file(MAKE_DIRECTORY ${FOLDER})
file(WRITE ${FOLDER}/modules "tmman 65536 0 - Live 0x0000000000000000\npelmarlmem 16384 0 - Live 0x0000000000000000\n")
foreach(image ZarnLe.out ZarnLe64.out ZarnLe64a.out pcBLIXSqzLE.out)
  file(WRITE ${FOLDER}/${image} "Simulated SD board boot image ${image}\n")
endforeach()
