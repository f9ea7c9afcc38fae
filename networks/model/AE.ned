// An application entity: a device with one resource, registered with the
// service node its gate "cse" leads to. The querying entity records the
// answers it gets: how many (and their result codes, as a vector on
// request), how long each took, and how many were positive.
package model;

simple AE
{
    parameters:
        @display("i=device/device");
        @signal[answerReceived](type=long);
        @signal[answerDelay](type=simtime_t);
        @signal[firstPositiveAnswerDelay](type=simtime_t);
        @signal[resourcesFound](type=long);
        @statistic[answersReceived](source=answerReceived; record=count,vector?; title="answers received (the values: their result codes)");
        @statistic[answerDelay](source=answerDelay; record=mean,max,vector?; unit=s; title="time from sending the query to an answer");
        @statistic[firstPositiveAnswerDelay](source=firstPositiveAnswerDelay; record=last; unit=s; title="time from sending the query to the first positive answer");
        @statistic[resourcesFound](source=resourcesFound; record=last,vector?; title="positive answers received");
    gates:
        inout cse @display("ls=#b4b8c8,1;m=n");  // drawn as the node's "ae" links are; the node above
}
