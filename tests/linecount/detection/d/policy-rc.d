#!/bin/sh
# Deny every service start while the image is built.
echo "policy-rc.d: denied $1" >&2
exit 101
