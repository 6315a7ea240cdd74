/*======================================================
  Trigger D_ORDERS.T controls 
  deleting records from the table ORDERS
=======================================================*/ 

TRIGGER PROCEDURE FOR Delete OF ORDERS.

    FOR EACH ITEM OF ORDERS:
       DELETE ITEM.
    END.

