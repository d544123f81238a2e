# The one table of the thirteen levels and the five game files. The build
# generates the program's C++ table from it (switching/cmake/level_table_source.cmake)
# and makes, checks and embeds the payloads from it, so the two cannot disagree.
#
# Levels, in version-index order (never reorder: the index names the payloads
# "<index><file number>EXE"): the label the version display shows, the name
# the conversion button gives the level, the digest of the level's game
# executable, and the sizes of the five shipped files (file numbers 1..5).
set(KORVELLE_LEVEL_LABELS
    1.08 1.09 1.10 1.11 1.12 1.13 1.13F 1.14 1.15 1.15.1 1.15.3 1.13E 1.16.1)
set(KORVELLE_LEVEL_BUTTON_NAMES
    1.08B 1.09 1.10 1.11 1.12 1.13 1.13F 1.14 1.15 1.15.1 1.15.3 1.13e "sc 1.16.1")
set(KORVELLE_LEVEL_DIGESTS
    f6d3f6a97b74fb35a0d434720ec1e95b
    fdfca9e266b89954179cd1314c8e9d2a
    ebb88343f07c47cb40ca3cc19d744d8f
    10650eac128f32287d98578545f930e2
    fc3e922146601fa0d065f578b22b122e
    d99e8e39b1778dfceeb92838f9bf1c9d
    4eabacc060b17b7732e02dbcf8cf14d8
    cfc681ff39b003492ba7bc6ba20c8650
    567f76abce5606dfd6a2edaf7044e4e1
    a8981848d0903b656e198ed64b8dde91
    f78a93224d00ecfc1c543b712783bb87
    f423097590e14ee32d68c36f9240c375
    371d182205bf1ba01bc9d370d470481c)
set(KORVELLE_LEVEL_SIZES_0 426238 852333 123370 1082880 266299)
set(KORVELLE_LEVEL_SIZES_1 438526 849554 131863 1083392 266299)
set(KORVELLE_LEVEL_SIZES_2 438526 849631 131863 1064960 266299)
set(KORVELLE_LEVEL_SIZES_3 442622 850397 127767 1048576 327680)
set(KORVELLE_LEVEL_SIZES_4 487678 1436948 127767 1093632 335872)
set(KORVELLE_LEVEL_SIZES_5 512254 2023340 127767 1093632 335872)
set(KORVELLE_LEVEL_SIZES_6 533246 2606184 156951 1146939 327739)
set(KORVELLE_LEVEL_SIZES_7 508158 1501209 127767 1216512 405504)
set(KORVELLE_LEVEL_SIZES_8 557310 2348918 127767 1220608 409600)
set(KORVELLE_LEVEL_SIZES_9 557310 982923 127767 1220608 409600)
set(KORVELLE_LEVEL_SIZES_10 557310 1026685 127767 1220608 409600)
set(KORVELLE_LEVEL_SIZES_11 512254 1485343 127767 1093632 335872)
set(KORVELLE_LEVEL_SIZES_12 557310 1790082 127767 1220608 409600)
# The five game files, by file number 1..5: the spelling the conversion writes,
# the spelling the backup and the restore use, the file numbers in the order
# the backup copies them (and the restore puts them back), and the file whose
# backup copy marks a complete backup: the game executable.
set(KORVELLE_GAME_FILE_NAMES BATTLE.SNP Patch_rt.mpq STANDARD.SNP starcraft.exe STORM.DLL)
set(KORVELLE_GAME_FILE_BACKUP_NAMES BATTLE.SNP Patch_rt.mpq STANDARD.SNP StarCraft.exe STORM.DLL)
set(KORVELLE_GAME_FILE_BACKUP_ORDER 4 1 2 3 5)
set(KORVELLE_GAME_FILE_MARKER 4)

# Derived: the number of levels and the last version index.
list(LENGTH KORVELLE_LEVEL_LABELS KORVELLE_LEVEL_COUNT)
math(EXPR KORVELLE_LAST_LEVEL "${KORVELLE_LEVEL_COUNT} - 1")
