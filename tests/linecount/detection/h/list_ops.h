/* list_ops.h - singly linked list helpers */
#ifndef LIST_OPS_H
#define LIST_OPS_H

#include <stddef.h>

struct node {
  struct node* next;
  int value;
};

struct node* list_push(struct node* head, int value);
size_t list_length(const struct node* head);
void list_free(struct node* head);

#endif /* LIST_OPS_H */
