/*======================================================
  Trigger W_ORDERS controls 
  writing records in the table ORDERS
=======================================================*/ 

TRIGGER PROCEDURE FOR Write OF ORDERS OLD BUFFER OLDORDERS.

IF ORDERS.ORDER_ID <> OLDORDERS.ORDER_ID
THEN DO :
 
    FIND FIRST CUSTOMER OF ORDERS NO-LOCK NO-ERROR.
    IF NOT AVAILABLE CUSTOMER THEN DO:
         MESSAGE " CUSTOMER does not exist.  Update of ORDERS forbidden".
        RETURN ERROR.
    END.

    FIND FIRST ITEM OF OLDORDERS NO-LOCK NO-ERROR.
    IF AVAILABLE ITEM THEN DO:
        MESSAGE " ITEM still exists.  Update of ORDERS forbidden".
        RETURN ERROR.
    END.

END.
