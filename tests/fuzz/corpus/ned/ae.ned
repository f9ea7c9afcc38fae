// An application entity: a device with one resource, registered with the
// service node its gate "cse" leads to.
package model;

simple AE
{
    parameters:
        @display("i=device/device");
    gates:
        inout cse;
}
