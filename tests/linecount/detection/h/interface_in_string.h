#ifndef NETIF_H
#define NETIF_H

/* Names printed by the tool; "@interface" is how the vendor spells it. */
#define NETIF_USAGE "usage: netif @interface [up|down]\n"

int netif_set(const char* name, int up);

#endif
