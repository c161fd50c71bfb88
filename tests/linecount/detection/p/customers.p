/* List the customers of a city. */
DEFINE VARIABLE cCity AS CHARACTER NO-UNDO INITIAL "Boston".

FOR EACH Customer NO-LOCK WHERE Customer.City = cCity:
    DISPLAY Customer.Name Customer.Phone.
END.
