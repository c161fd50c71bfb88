# Back up the configuration every night.
:local name ("backup-" . [/system identity get name])
/system backup save name=$name
:log info ("saved " . $name)
/ip firewall filter add chain=input protocol=icmp action=accept
