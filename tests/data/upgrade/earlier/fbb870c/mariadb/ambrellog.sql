/*M!999999\- enable the sandbox mode */ 
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `complist` (
  `date` varchar(10) DEFAULT NULL,
  `time` varchar(10) DEFAULT NULL,
  `seconds` varchar(15) DEFAULT NULL,
  `masteritemid` varchar(50) DEFAULT NULL,
  `itemid` varchar(50) DEFAULT NULL,
  `username` varchar(90) DEFAULT NULL,
  `itename` varchar(90) DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `curlist` (
  `date` varchar(10) DEFAULT NULL,
  `time` varchar(10) DEFAULT NULL,
  `seconds` varchar(15) DEFAULT NULL,
  `itemid` varchar(50) DEFAULT NULL,
  `userid` varchar(50) DEFAULT NULL,
  `username` varchar(90) DEFAULT NULL,
  `status` varchar(3) DEFAULT NULL,
  `dispnum` varchar(30) DEFAULT NULL,
  `units` int(11) DEFAULT NULL,
  `serial` varchar(50) DEFAULT NULL,
  KEY `curlist_item_user` (`itemid`,`userid`),
  KEY `curlist_user` (`userid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `curlist` VALUES
('28/12/2026','20:20','01/01/2030','I1','U1','','OUT','1',1,'');
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `depositlist` (
  `date` varchar(10) DEFAULT NULL,
  `time` varchar(10) DEFAULT NULL,
  `userid` varchar(50) DEFAULT NULL,
  `units` double DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `depositlist` VALUES
('28/12/2026','20:20','U1',10);
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `dispnumber` (
  `prefix` varchar(30) DEFAULT NULL,
  `body` varchar(30) DEFAULT NULL,
  UNIQUE KEY `dispnumber_prefix` (`prefix`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `dispnumber` VALUES
('','3');
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `loclist` (
  `date` varchar(10) DEFAULT NULL,
  `time` varchar(10) DEFAULT NULL,
  `seconds` varchar(15) DEFAULT NULL,
  `itemid` varchar(50) DEFAULT NULL,
  `locid` varchar(50) DEFAULT NULL,
  `username` varchar(90) DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `loclist` VALUES
('28/12/2026','20:20','3881334008','I3','L1','Store,Shelf 1');
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `log` (
  `date` varchar(10) DEFAULT NULL,
  `time` varchar(10) DEFAULT NULL,
  `seconds` varchar(15) DEFAULT NULL,
  `itemid` varchar(50) DEFAULT NULL,
  `userid` varchar(50) DEFAULT NULL,
  `username` varchar(90) DEFAULT NULL,
  `status` varchar(100) DEFAULT NULL,
  `dispnum` varchar(30) DEFAULT NULL,
  `units` int(11) DEFAULT NULL,
  `price` varchar(20) DEFAULT NULL,
  `discount` varchar(20) DEFAULT NULL,
  `tax` varchar(20) DEFAULT NULL,
  `serial` varchar(50) DEFAULT NULL,
  `linetax` varchar(20) DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `log` VALUES
('28/12/2026','20:20','3881334008','I1','U1','','OUT','1',1,'0','0','0','','0.00'),
('28/12/2026','20:20','3881334008','I2','U2','','OUT','2',1,'0','0','0','','0.00'),
('28/12/2026','20:20','3881334008','I2','U2','','IN','3',1,NULL,NULL,NULL,'',NULL);
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `logmarks` (
  `mark` varchar(40) DEFAULT NULL,
  UNIQUE KEY `logmarks_mark` (`mark`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `logmarks` VALUES
('c651d7a7ed3dddb0b8c7d4750bf2e47b4c52d90f');
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `pendingchanges` (
  `token` varchar(40) DEFAULT NULL,
  `seq` int(11) DEFAULT NULL,
  `recordid` varchar(50) DEFAULT NULL,
  `kind` varchar(3) DEFAULT NULL,
  `detail` text DEFAULT NULL,
  `witness` varchar(40) DEFAULT NULL,
  UNIQUE KEY `pendingchanges_token` (`token`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `pendingchanges` VALUES
('tbdc07001-6826-4aa3-ad71-ef2707ef16a3',4,'U1','BAL','{\"amount\":\"10.00\"}','w1cbb74ef-b8a6-4cd3-b65c-aff3eeac7ea0'),
('t0e8d1482-d60e-422a-9771-eefa5b3ad026',5,'I3','LOC','{\"location\":\"L1\"}','wdec1d2e3-741a-4a2e-bde3-1679283819b4');
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `pendingitems` (
  `booking` varchar(40) DEFAULT NULL,
  `itemid` varchar(50) DEFAULT NULL,
  `userid` varchar(50) DEFAULT NULL,
  `direction` varchar(3) DEFAULT NULL,
  `itembefore` text DEFAULT NULL,
  `itemafter` text DEFAULT NULL,
  `seq` int(11) DEFAULT NULL,
  `witness` varchar(40) DEFAULT NULL,
  UNIQUE KEY `pendingitems_booking` (`booking`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `pendingitems` VALUES
('sequence',NULL,NULL,NULL,NULL,NULL,5,NULL);
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `reservelist` (
  `date` varchar(10) DEFAULT NULL,
  `time` varchar(10) DEFAULT NULL,
  `seconds` varchar(15) DEFAULT NULL,
  `itemid` varchar(50) DEFAULT NULL,
  `userid` varchar(50) DEFAULT NULL,
  `username` varchar(90) DEFAULT NULL,
  `status` varchar(3) DEFAULT NULL,
  `dispnum` varchar(30) DEFAULT NULL,
  `units` int(11) DEFAULT NULL,
  `arrival` int(11) DEFAULT NULL,
  KEY `reservelist_item` (`itemid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `reservelist` VALUES
('28/12/2026','20:20','3881334008','I1','U2','Ms Ann, Lee','Res','0',1,1);
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `schemaversion` (
  `part` varchar(20) NOT NULL,
  `version` int(11) DEFAULT NULL,
  PRIMARY KEY (`part`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `schemaversion` VALUES
('log',5);
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `transdata` (
  `dispnum` varchar(30) DEFAULT NULL,
  `data1` varchar(255) DEFAULT NULL,
  `data2` varchar(255) DEFAULT NULL,
  `data3` varchar(255) DEFAULT NULL,
  `data4` varchar(255) DEFAULT NULL,
  `data` text DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
