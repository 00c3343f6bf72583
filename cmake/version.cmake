# The project's version: the programs' --version, the man pages, the package.
set(ORGANCLOCK_VERSION 1.0.0)
