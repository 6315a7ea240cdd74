/*======================================================
  Trigger W_CUSTOM controls 
  writing records in the table CUSTOMER
=======================================================*/ 

TRIGGER PROCEDURE FOR Write OF CUSTOMER OLD BUFFER OLDCUSTOMER.

IF CUSTOMER.CUST_ID <> OLDCUSTOMER.CUST_ID
THEN DO :
 
    IF  CUSTOMER.CREATED <> OLDCUSTOMER.CREATED AND STRING(OLDCUSTOMER.CREATED) <> ''
    THEN DO:
        MESSAGE " Can't modify column CREATED. Update of CUSTOMER forbidden".
        RETURN ERROR.
    END.
 
    FOR EACH ORDERS OF OLDCUSTOMER:
        ORDERS.CUST_ID = CUSTOMER.CUST_ID.
    END.
END.
