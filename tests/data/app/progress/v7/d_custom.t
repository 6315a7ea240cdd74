/*======================================================
  Trigger D_CUSTOM.T controls 
  deleting records from the table CUSTOMER
=======================================================*/ 

TRIGGER PROCEDURE FOR Delete OF CUSTOMER.

    FIND FIRST ORDERS OF CUSTOMER NO-LOCK NO-ERROR.
    IF AVAILABLE ORDERS THEN DO:
        MESSAGE " ORDERS still exists.  Deletion of CUSTOMER forbidden".
        RETURN ERROR.
    END.

