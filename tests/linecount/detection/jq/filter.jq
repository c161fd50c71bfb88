# Names of the active users, sorted.
def active: select(.active == true);

[.users[] | active | .name] | sort
