# cmake -DDIR=FOLDER -P link_folder.cmake: FOLDER holds elsewhere/keep.txt and
# a symbolic link `link` to elsewhere.
file(REMOVE_RECURSE ${DIR})
file(WRITE ${DIR}/elsewhere/keep.txt x)
file(CREATE_LINK elsewhere ${DIR}/link SYMBOLIC)
