/*======================================================
  Trigger C_ORDERS controls 
  creating records in the table ORDERS
=======================================================*/ 

TRIGGER PROCEDURE FOR Create OF ORDERS.

IF  ORDERS.CUST_ID <> ?  
THEN DO:
    FIND FIRST CUSTOMER OF ORDERS NO-LOCK NO-ERROR.
    IF NOT AVAILABLE CUSTOMER THEN DO:
        MESSAGE " CUSTOMER does not exist.  Creation of ORDERS forbidden".
        RETURN ERROR.
    END.
END.

