/*======================================================
  Trigger C_ITEM controls 
  creating records in the table ITEM
=======================================================*/ 

TRIGGER PROCEDURE FOR Create OF ITEM.

IF  ITEM.ORDER_ID <> ?  
THEN DO:
    FIND FIRST ORDERS OF ITEM NO-LOCK NO-ERROR.
    IF NOT AVAILABLE ORDERS THEN DO:
        MESSAGE " ORDERS does not exist.  Creation of ITEM forbidden".
        RETURN ERROR.
    END.
END.

