# Installation and Debian packages: placeholder until the rules are written.
