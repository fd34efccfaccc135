/*M!999999\- enable the sandbox mode */ 
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `complist` (
  `date` varchar(10) DEFAULT NULL,
  `time` varchar(10) DEFAULT NULL,
  `seconds` varchar(15) DEFAULT NULL,
  `masteritemid` varchar(30) DEFAULT NULL,
  `itemid` varchar(30) DEFAULT NULL,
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
  `itemid` varchar(30) DEFAULT NULL,
  `userid` varchar(30) DEFAULT NULL,
  `username` varchar(90) DEFAULT NULL,
  `status` varchar(3) DEFAULT NULL,
  `dispnum` varchar(30) DEFAULT NULL,
  `units` int(11) DEFAULT NULL,
  `serial` varchar(50) DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `curlist` VALUES
('19/12/2026','08:57','01/01/2030','I1','U1','','OUT','1',1,'');
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `depositlist` (
  `date` varchar(10) DEFAULT NULL,
  `time` varchar(10) DEFAULT NULL,
  `userid` varchar(30) DEFAULT NULL,
  `units` double DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `depositlist` VALUES
('19/12/2026','08:57','U1',10);
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `dispnumber` (
  `prefix` varchar(30) DEFAULT NULL,
  `body` varchar(30) DEFAULT NULL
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
  `itemid` varchar(30) DEFAULT NULL,
  `locid` varchar(30) DEFAULT NULL,
  `username` varchar(90) DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `loclist` VALUES
('19/12/2026','08:57','3880515464','I3','L1','Store,Shelf 1');
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `log` (
  `date` varchar(10) DEFAULT NULL,
  `time` varchar(10) DEFAULT NULL,
  `seconds` varchar(15) DEFAULT NULL,
  `itemid` varchar(30) DEFAULT NULL,
  `userid` varchar(30) DEFAULT NULL,
  `username` varchar(90) DEFAULT NULL,
  `status` varchar(100) DEFAULT NULL,
  `dispnum` varchar(30) DEFAULT NULL,
  `units` int(11) DEFAULT NULL,
  `price` varchar(10) DEFAULT NULL,
  `discount` varchar(10) DEFAULT NULL,
  `tax` varchar(6) DEFAULT NULL,
  `serial` varchar(50) DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `log` VALUES
('19/12/2026','08:57','3880515464','I1','U1','','OUT','1',1,'0','0','0',''),
('19/12/2026','08:57','3880515464','I2','U2','','OUT','2',1,'0','0','0',''),
('19/12/2026','08:57','3880515464','I2','U2','','IN','3',1,NULL,NULL,NULL,'');
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `pendingitems` (
  `booking` varchar(40) DEFAULT NULL,
  `itemid` varchar(50) DEFAULT NULL,
  `userid` varchar(50) DEFAULT NULL,
  `direction` varchar(3) DEFAULT NULL,
  `itembefore` text DEFAULT NULL,
  `itemafter` text DEFAULT NULL,
  `seq` int(11) DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `pendingitems` VALUES
('67321998-1239-4ab5-8715-e713baa7c143','I2','U2','IN','[\"OUT\",\"01/01/2030\",\"19/12/2026\",\"08:57\",\"U2\",\"19/12/2026\",\"08:57\",\"3976300800\",\"3880515464\",\"0\",null]','[\"IN\",\"\",\"19/12/2026\",\"08:57\",\"\",\"19/12/2026\",\"08:57\",\"3880515464\",\"3880515464\",\"1\",null]',3);
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `reservelist` (
  `date` varchar(10) DEFAULT NULL,
  `time` varchar(10) DEFAULT NULL,
  `seconds` varchar(15) DEFAULT NULL,
  `itemid` varchar(30) DEFAULT NULL,
  `userid` varchar(30) DEFAULT NULL,
  `username` varchar(90) DEFAULT NULL,
  `status` varchar(3) DEFAULT NULL,
  `dispnum` varchar(30) DEFAULT NULL,
  `units` int(11) DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
INSERT INTO `reservelist` VALUES
('19/12/2026','08:57','3880515464','I1','U2','Ms Ann, Lee','Res','0',1);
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
